Name: counter : light_esterel_model:;

Type:
boolean,
integer
;

Input:
tick: boolean,
reset: 
;

Sensor:
;

Output:
count: integer
;

Local:
busy: boolean
;

Variable:
;

Run:
;

Function:
integer add(integer,integer),
boolean ready()
;

Constant:
integer ZERO "0",
integer MAX "100" c_assign: "INT_MAX" vhdl_assign: "16#FF#" nusmv_assign: "255" lustre_assign: "255" esterel_assign: "255",
boolean FLAG c_assign: "1",
integer NONE,
integer LATE esterel_assign: "x y"
;

Pre:
preCount count ZERO,
preTick tick ---
;

Action:
"emit count(1)",
"emit count(pre(count) + 1)",
"",
"multi
line é"
;

Star:
NS: "Zero" 0 0 : -1 : 0  ,
FS: "End" 4 0 : -1 :  
;

Transition:
From: -1 To: 0 Type: 1 By: : -1 0 0 "" / ,
From: 0 To: 1 Type: 0 By: 2,1 : 2 1.5 -1 "tick and not reset" / 1 2,
From: 0 To: 0 Type: 2 By: 1,-1 -1,-1 : 0 -1.5 10 "reset" / 0
;
