Name: lift : synccharts_model:;

Type:
boolean,
integer
;

Input:
call: boolean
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
"emit Stop"
;

Star:
NS: "Idle" 10 5 : -1 :  ,
FS: "Done" 20 5 : -1 : 0  
;

Transition:
From: -1 To: 0 Type: 1 By: : 8 3 0 "" / ,
From: 0 To: 1 Type: 1 By: 15,4.5 : 15 4 1 "call" / 0
;
