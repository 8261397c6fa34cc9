# MySQL: hash comments, backquotes, backslash escapes
/*!40101 SET NAMES utf8 */;
/*!50003 CREATE
   conditional comment over lines */
SELECT `order`, `a``b`, 'It\'s', 'a\\', 'x\\\'y', CONCAT(a, "b") FROM t LIMIT 10;
INSERT INTO t VALUES ('open \
string');
SELECT @x, TINYINT, YEAR_MONTH, [a] FROM t;
