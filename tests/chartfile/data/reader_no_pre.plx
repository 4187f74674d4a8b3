Name: blink : light_esterel_model:;

Type:
integer
;

Input:
;

Sensor:
;

Output:
led: 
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
integer PERIOD "4"
;

Action:
"emit led"
;

Star:
NS: "Off" 1 1 : -1 : 0  ,
NS: "On" 4 1 : -1 :  
;

Transition:
From: 0 To: 1 Type: 1 By: : 2.5 0.5 0 "" / 0
;
