Name: lights : par_automata_model:;

Type:
boolean
;

Input:
a: boolean
;

Sensor:
;

Output:
b: boolean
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
"emit b"
;

Star:
NS: "Off" 12.3457 -4.25 : -1 :  ,
NS: "two
linesé" 10000000 0.0000001 : -1 :  ,
FS: "Far" 0 123457000 : -1 :  ,
NS: "Tiny" 0.000123456 -0.0000123457 : -1 :  
;

Transition:
From: -1 To: 0 By: : 11 -5 0 "" / ,
From: 0 To: 1 By: 100,0.333333 : 0.5 0.25 1 "a" / 0,
From: 1 To: 2 By: 1,2 3,4 : 2 3 -1 "not a" / 0 0,
From: 2 To: -1 By: : 999999 1000000 10 "b or a" / 
;
