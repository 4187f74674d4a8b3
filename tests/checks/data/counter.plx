Name: counter : synccharts_model:;

Type:
integer
;

Input:
tick: pure,
reset: pure
;

Sensor:
;

Output:
count: integer,
done: pure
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
