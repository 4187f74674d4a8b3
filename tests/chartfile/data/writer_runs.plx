Name: plant : synccharts_model:;

Type:
boolean
;

Input:
go: boolean
;

Sensor:
;

Output:
stop: pure
;

Local:
;

Variable:
;

Run:
"../lib": timer: TIMER: 
Input:
start: pure,
delay: integer;
Sensor:
;
Output:
done: pure;
,
".": sub_chart: SUB: 
Input:
;
Sensor:
;
Output:
;
,
"/home/u/my charts": valve: VALVE: 
Input:
open: boolean;
Sensor:
;
Output:
;

;

Function:
;

Constant:
;

Pre:
;

Action:
"emit stop"
;

Star:
NS: "Heating" 2 3 : 0 "go\start,stop\done" : 0  ,
NS: "Sub" 6 3 : 1 :  ,
NS: "Valve" 10 3 : 2 "v\open" : 0 0  ,
NS: "Idle" 14 3 : -1 :  
;

Transition:
From: -1 To: 0 Type: 1 By: : 1 2 0 "" / 
;
