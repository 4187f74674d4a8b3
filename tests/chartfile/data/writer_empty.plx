Name: empty : basic_model:;

Type:
;

Input:
;

Sensor:
;

Output:
;

Local:
;

Variable:
;

Run:
;

Function:
;

Constant:
;

Pre:
;

Action:
;

Star:
;

Transition:
;
