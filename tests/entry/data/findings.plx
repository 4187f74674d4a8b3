Name: door : basic_model:;

Type:
;

Input:
open: pure,
close: pure
;

Sensor:
;

Output:
open: pure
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
NS: "Shut" 2 2 : -1 :  ,
NS: "Ajar" 6 2 : -1 :  
;

Transition:
From: -1 To: 0 By: : 1 1 0 "" / ,
From: 0 To: 1 By: : 4 1 0 "open" / ,
From: 0 To: 0 By: 2.7,1.3 2.7,2.7 : 3.2 2 0 "close" / ,
From: 1 To: 0 By: : 4 3 0 "close" / 
;
