Name: idle : par_automata_model:;

Type:
integer
;

Input:
;

Sensor:
;

Output:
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
;

Star:
;

Transition:
;
