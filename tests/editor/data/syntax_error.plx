Name: lift : synccharts_model:;

Type:
boolean,
integer,
float,
double,
string
;

Input:
call: pure,
Inputs: call : boolean ,, ;;
