REM A remark to the end of the line
REMARK another; SELECT is no keyword here
SET SERVEROUTPUT ON
DECLARE
  v_name VARCHAR2(30) := :host_var;
  v#count$ NUMBER;
BEGIN
  SELECT ename INTO v_name FROM emp WHERE empno = 7369 AND ROWNUM = 1;
  DBMS_OUTPUT.PUT_LINE(NVL(v_name, 'none') || '@' || TO_CHAR(SYSDATE));
EXCEPTION
  WHEN NO_DATA_FOUND THEN RAISE;
END;
/
SELECT AQ$_AGENT, user@dblink FROM dual;
