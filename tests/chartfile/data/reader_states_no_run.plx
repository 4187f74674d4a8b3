Name: plain : par_automata_model:;

Type:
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
NS: "First" 1 2,
FS: "Last" 3.5 -2
;

Transition:
From: 0 To: 1 By: : 2 0 0 "" / 
;
