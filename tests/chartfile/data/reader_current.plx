Name: lift : synccharts_model:;

Type:
boolean,
integer
;

Input:
call: boolean,
floor: integer
;

Sensor:
temp: integer
;

Output:
Stop: ,
Go: boolean
;

Local:
busy: boolean
;

Variable:
count: integer
;

Run:
"../lib": counter: COUNTER: 
Input:
tick: boolean,
reset: boolean;
Sensor:
;
Output:
done: boolean;
,
"lib": motor: MOTOR: 
Input:
;
Sensor:
;
Output:
;

;

Function:
integer add(integer,integer),
boolean ready()
;

Constant:
integer MAX "10" c_assign: "10U" vhdl_assign: "to_unsigned(10, 8)" nusmv_assign: "10" lustre_assign: "10" esterel_assign: "10",
boolean ON
;

Pre:
pcall call ---,
pfloor floor zero
;

Action:
"emit Stop",
"emit Go(floor)"
;

Star:
NS: "Idle" 10 5 : -1 :  ,
NS: "Moving" 20.5 5 : 0 "tick\call" : 1 1  ,
FS: "Done" 30 -5.25 : -1 : 0  
;

Transition:
From: -1 To: 0 Type: 1 By: : 8 3 0 "" / ,
From: 0 To: 1 Type: 0 By: 15,4.5 : 15 4 1 "call" / 1,
From: 1 To: 2 Type: 3 By: 22,6 25,6.25 : 25 7 -1 "" / 0 1,
From: 2 To: -1 Type: 2 By: : 32 5 0 "not call" / 
;
