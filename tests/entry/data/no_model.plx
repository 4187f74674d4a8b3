Name: nothing : -1;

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
