Name: moves : synccharts_model:;

Type:
;

Input:
a: ,
b: 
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
"emit x"
;

Star:
NS: "S0" 0 0 : -1 : ,
NS: "S1" 4 0 : -1 : 
;

Transition:
From: 0 To: 1 Type: 2 By: 1,1 : 2 1 3 "a" / 0,
From: 1 To: 0 By: 3,-1 2,-1.5 : 2 -1 4 "b" / ,
From: 0 To: 0 Type: 3 By: : 0 2 "a and b" / 0 0,
From: -1 To: 0 By: : -1 0 "" / 
;
