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
;

Function:
integer add(integer)
;

Constant:
integer LIMIT "10" c_assign: "10u" vhdl_assign: "10" nusmv_assign: "10" lustre_assign: "10" esterel_assign: "10"
;

Pre:
;

Action:
;

Star:
;

Transition:
;
