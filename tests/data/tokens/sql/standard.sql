-- The standard dialect: no @@ globals, : is a symbol, @ a variable
EXEC SQL WHENEVER SQLERROR GOTO fail END-EXEC;
SELECT name, :host, @param FROM t WHERE x IS NOT NULL /* open
  comment */ ORDER BY name;
