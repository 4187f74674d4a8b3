Name: elevator : synccharts_model:;

Type:
boolean,
integer,
float,
double,
string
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
