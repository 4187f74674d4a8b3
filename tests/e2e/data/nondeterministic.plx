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
NS: "MovingUp" 10 1 : -1 : 0  ,
NS: "MovingDown" 10 7 : -1 : 1  ,
NS: "Opening" 14 4 : -1 : 2 3  ,
FS: "Halted" 6 10 : -1 : 2  
;

Transition:
From: -1 To: 0 Type: 1 By: : 0.5 3 0 "" / ,
From: 0 To: 1 Type: 1 By: : 4 3.5 2 "call" / ,
From: 0 To: 5 Type: 1 By: 3,8 : 3.5 8 1 "alarm" / 2,
From: 1 To: 2 Type: 1 By: : 7.5 2 1 "door_closed and target_above" / ,
From: 1 To: 3 Type: 1 By: : 7.5 6 1 "door_closed" / ,
From: 1 To: 4 Type: 0 By: 10,4 : 10 3.5 3 "door_closed and not target_above and not target_below" / ,
From: 2 To: 4 Type: 1 By: : 12.5 2 1 "at_floor" / ,
From: 3 To: 4 Type: 1 By: : 12.5 6 1 "at_floor" / ,
From: 4 To: 0 Type: 0 By: 14,0 2,0 : 8 -0.5 0 "door_open" / 
;
