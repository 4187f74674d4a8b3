Name: switch : synccharts_model:;

Type:
boolean,
integer,
float,
double,
string
;

Input:
on: pure,
off: pure,
test: pure
;

Sensor:
;

Output:
lamp: pure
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
"lamp"
;

Star:
NS: "Dark" 2 4 : -1 :  ,
NS: "Lit" 8 4 : -1 : 0  ,
NS: "Testing" 8 8 : -1 :  
;

Transition:
From: -1 To: 0 Type: 1 By: : 0.5 3 0 "" / ,
From: 0 To: 1 Type: 1 By: : 5 3 0 "on" / ,
From: 1 To: 0 Type: 1 By: : 5 5 0 "off" / ,
From: 1 To: 2 Type: 1 By: : 8 6 0 "test" / ,
From: 2 To: 0 Type: 1 By: : 5 7 0 "off" / ,
From: 2 To: 1 Type: 1 By: : 9 6 0 "on" / 
;
