Name: traffic : light_esterel_model:;

Type:
integer
;

Input:
START: pure,
COUNT: integer
;

Sensor:
;

Output:
ALARM: pure
;

Local:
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
integer add(integer)
;

Constant:
integer LIMIT "10" c_assign: "10u" vhdl_assign: "10" nusmv_assign: "10" lustre_assign: "10" esterel_assign: "10"
;

Pre:
LAST_COUNT COUNT LIMIT
;

Action:
;

Star:
;

Transition:
;
