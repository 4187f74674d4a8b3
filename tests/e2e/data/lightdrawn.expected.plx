Name: lightdrawn : light_esterel_model:;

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
"beep",
"done"
;

Star:
NS: "state0" 3 3 : -1 :  ,
NS: "state1" 9 3 : -1 : 1 0  ,
NS: "state2" 21 14 : -1 :  
;

Transition:
From: 0 To: 1 Type: 0 By: 6,3 : 6.5 3.5 0 "go and not stop" / 0,
From: -1 To: 0 Type: 1 By: 1,1 : 2.5 2.5 0 "" / ,
From: 2 To: -1 Type: 0 By: 26.4333,17.9333 : 24.2167 16.4667 0 "" / ,
From: -1 To: 2 Type: 1 By: 19.1,11.9333 : 20.55 13.4667 0 "" / 
;
