Name: host : 2;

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
"../lib/counter": COUNTER,
"motors": fan: FAN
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
NS: "Count" 0 0 : 0 : ,
NS: "Blow" 4 0 : 1 "on\go" : 
;

Transition:
From: 0 To: 1 Type: 1 By: : 2 1 0 "" / 
;
