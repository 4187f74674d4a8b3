Name: crossing_runs : light_esterel_model:;

Type:
integer
;

Input:
button: pure,
second: pure
;

Sensor:
;

Output:
green: pure,
yellow: pure,
red: pure,
walk: pure,
dont_walk: pure,
cycles: integer
;

Local:
request: pure,
served: pure
;

Variable:
;

Run:
".": basic: turnstile: 
Input:
coin: bool,
push: bool;
Sensor:
;
Output:
unlock: bool,
lock: bool,
alarm: bool;

;

Function:
integer incr(integer)
;

Constant:
integer ZERO "0",
integer YELLOW_TIME "3" c_assign: "3U"
;

Pre:
last_cycles cycles ZERO,
was_red red ---,
prev_cycles cycles ZERO
;

Action:
"green",
"dont_walk",
"yellow",
"red",
"walk",
"served",
"cycles(incr(last_cycles))",
"request"
;

Star:
NS: "CarsGo" 3 3 : -1 : 0 1  ,
NS: "CarsSlow" 13 3 : -1 : 2 1  ,
NS: "CarsStop" 13 8 : -1 : 3 4  ,
NS: "Idle" 22 3 : -1 :  ,
NS: "Requested" 22 8 : -1 : 7  
;

Transition:
From: -1 To: 0 Type: 0 By: : 1.2 2 0 "" / ,
From: -1 To: 3 Type: 0 By: : 20.5 2 0 "" / ,
From: 0 To: 1 Type: 1 By: 5,1.5 10.5,3 : 4.8 0.5 1 "request and not was_red" / ,
From: 1 To: 2 Type: 0 By: 11,6 11,8 : 6.8 6.3 1 "second" / 5,
From: 2 To: 0 Type: 0 By: 15.5,11 3,11 : 3.5 10.1 1 "second" / 6,
From: 3 To: 4 Type: 1 By: 20.5,4.5 20.5,8 : 17.6 5.7 1 "button" / ,
From: 4 To: 3 Type: 0 By: 22,9.5 25.5,6 : 24.2 3.6 1 "served" / 
;
