Name: counter : 1;

Type:
boolean
;

Input:
tick: boolean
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
NS: "Zero" 2 2 : -1 :  
;

Transition:
From: -1 To: 0 Type: 1 By: : 1 1 0 "" / 
;
