Name: drawn : synccharts_model:;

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
"unlock",
"ring"
;

Star:
NS: "star0" 3 3 : -1 :  ,
NS: "Unlocked_here" 9 3 : -1 : 0 1  ,
NS: "star2" 6 10 : -1 :  
;

Transition:
From: 0 To: 1 Type: 1 By: : 6.5 3.5 2 "coin" / 0,
From: 1 To: 2 Type: 1 By: 7.5,5.5 : 8 6 0 "" / ,
From: 2 To: 0 Type: 1 By: : 5 6 0 "" / ,
From: 1 To: 1 Type: 1 By: 9.70712,3.70709 9.70712,2.29291 : 10.2 3 0 "" / ,
From: -1 To: 0 Type: 1 By: 1,1 : 2.5 2.5 0 "" / 
;
