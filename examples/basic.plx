Name: turnstile : basic_model:;

Type:
bool
;

Input:
coin: bool,
push: bool
;

Sensor:
;

Output:
unlock: bool,
lock: bool,
alarm: bool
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
"unlock",
"lock",
"alarm"
;

Star:
NS: "Locked" 3 3 : -1 :  ,
NS: "Unlocked" 9 3 : -1 :  
;

Transition:
From: -1 To: 0 By: : 1 2 0 "" / ,
From: 0 To: 1 By: 6,2 : 6 1.5 0 "coin" / 0,
From: 1 To: 0 By: 6,4 : 6 4.5 0 "push" / 1,
From: 0 To: 0 By: 2,4.5 4,4.5 : 3 5 0 "not coin and push" / 2,
From: 0 To: 0 By: 2,1.5 4,1.5 : 3 1 0 "not coin and not push" / ,
From: 1 To: 1 By: 10.5,2 10.5,4 : 11 3 0 "not push" / 
;
