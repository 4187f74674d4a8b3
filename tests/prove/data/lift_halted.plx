Name: lift : synccharts_model:;

Type:
boolean,
integer,
float,
double,
string
;

Input:
call: pure,
target_above: pure,
target_below: pure,
at_floor: pure,
door_closed: pure,
door_open: pure,
alarm: pure
;

Sensor:
;

Output:
motor_up: pure,
motor_down: pure,
motor_stop: pure,
open_door: pure,
close_door: pure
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
"motor_up",
"motor_down",
"motor_stop",
"open_door",
"close_door"
;

Star:
NS: "Idle" 2 4 : -1 :  ,
NS: "Closing" 6 4 : -1 : 4  ,
NS: "MovingUp" 20 2 : -1 : 0  ,
NS: "MovingDown" 20 6 : -1 : 1  ,
NS: "Opening" 24 4 : -1 : 2 3  ,
FS: "Halted" 6 10 : -1 : 2  
;

Transition:
From: -1 To: 0 Type: 1 By: : 0.5 3 0 "" / ,
From: 0 To: 1 Type: 1 By: : 3 3.1 2 "call" / ,
From: 0 To: 5 Type: 1 By: 4,10 : 3.7 7.2 1 "<1> alarm" / 2,
From: 1 To: 2 Type: 1 By: 10.8,2 : 11.2 2 1 "door_closed and target_above" / ,
From: 1 To: 3 Type: 1 By: 10.8,6 : 11.2 6.1 2 "door_closed and target_below" / ,
From: 1 To: 4 Type: 0 By: 9,5.35 : 12 3.9 3 "door_closed" / ,
From: 2 To: 4 Type: 1 By: : 19.6 2.9 1 "at_floor" / ,
From: 3 To: 4 Type: 1 By: : 22.5 5.1 1 "at_floor" / ,
From: 4 To: 0 Type: 0 By: 27,12 2,12 : 11 11.1 0 "door_open" / 
;
