Name: building : synccharts_model:;

Type:
boolean,
integer,
float,
double,
string
;

Input:
hall_button: pure,
target_above: pure,
target_below: pure,
at_floor: pure,
door_closed: pure,
door_open: pure,
alarm: pure,
key_on: pure,
key_off: pure
;

Sensor:
;

Output:
motor_up: pure,
motor_down: pure,
motor_stop: pure,
open_door: pure,
close_door: pure,
maintenance_light: pure
;

Local:
;

Variable:
;

Run:
".": lift: lift: 
Input:
call: pure,
target_above: pure,
target_below: pure,
at_floor: pure,
door_closed: pure,
door_open: pure,
alarm: pure;
Sensor:
;
Output:
motor_up: pure,
motor_down: pure,
motor_stop: pure,
open_door: pure,
close_door: pure;

;

Function:
;

Constant:
;

Pre:
;

Action:
"motor_stop",
"maintenance_light"
;

Star:
NS: "Service" 4 4 : 0 "hall_button\call" :  ,
NS: "Maintenance" 13 4 : -1 : 1  
;

Transition:
From: -1 To: 0 Type: 1 By: : 1.5 3 0 "" / ,
From: 0 To: 1 Type: 1 By: 8.5,2.5 : 6.2 1.6 1 "key_on" / 0,
From: 1 To: 0 Type: 0 By: 18,6.5 8.5,6.5 : 10 6.6 1 "key_off" / 
;
