Name: ancient : 0;

Input:
go: 
;

Output:
done: 
;

Local:
;

Run:
"lib/sub": SUB
;

Star:
NS: "A" 0 0,
FS: "B" 3 0
;

Transition:
From: 0 To: 1 By: : 1.5 1 "go" / 
;
