-- Orders of the last year, MS SQL 2000
/* A block comment
   over two lines */
DECLARE @Total money, @Name nvarchar(40)
SELECT @Total = SUM(od.UnitPrice * od.Quantity), @Name = MAX(c.[Company Name])
  FROM [Order Details] od JOIN Customers c ON c.ID = od.CustomerID
 WHERE od.Price >= 10.50 AND od.Qty <> 3 AND od.Range BETWEEN 1..5
   AND od.Code = 1-2 AND od.Flag = 1--no space before this comment
SET @Total = @Total * 2 /= 1; IF @@ROWCOUNT > 0 PRINT 'It''s done'
SELECT "quoted ""name""", 'a string
that goes on', # $ \ `x` ёж
SELECT a&&b, a||b, a<<=b, a==b, a=>b, a>>b, a!=b, a%=b, a^b, a++ {x}
