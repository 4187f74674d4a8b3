Name: tiny : basic_model:;

Type:
;

Input:
été: 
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
"x"
;

Star:
NS: "A" .5 1 : -1 : 0  
;

Transition:
From: 0 To: 0 By: 1,2 : 1 2 0 "" / 0
;
