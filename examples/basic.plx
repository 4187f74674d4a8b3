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
NS: "Locked" 4 4 : -1 :  ,
NS: "Unlocked" 13 4 : -1 :  
;

Transition:
From: -1 To: 0 By: : 1.8 3 0 "" / ,
From: 0 To: 1 By: 8.5,3 : 7.5 2 0 "coin" / 0,
From: 1 To: 0 By: 8.5,5 : 7.5 5.1 0 "push" / 1,
From: 0 To: 0 By: 1.5,5.5 6.5,5.5 : 1.8 5.6 0 "not coin and push" / 2,
From: 0 To: 0 By: 1.5,2.5 6.5,2.5 : 1.8 1.5 0 "not coin and not push" / ,
From: 1 To: 1 By: 10.5,2.5 15.5,2.5 : 12.2 1.5 0 "not push" / 
;
