Name: gate : synccharts_model:;

Type:
;

Input:
open: 
;

Sensor:
;

Output:
a: ,
b: integer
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

Star:
NS: "Shut" 1 1 : -1 : 1  ,
NS: "Open" 5 1 : -1 : 0 1  
;

Transition:
From: 0 To: 1 Type: 1 By: : 3 0 1 "open" / 0
;
