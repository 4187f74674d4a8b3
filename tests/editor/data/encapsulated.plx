Name: iface : synccharts_model:;

Type:
boolean
;

Input:
req: boolean
;

Sensor:
;

Output:
ack: boolean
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

Encapsulation:
;
