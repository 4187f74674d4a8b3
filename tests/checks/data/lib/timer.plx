Name: timer : light_esterel_model:;

Type:
integer
;

Input:
go: integer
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
