Name: broken : light_esterel_model:;

Type:
integer
;

Input:
go integer
