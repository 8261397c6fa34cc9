' Syntax highlighting
function printNumber()
  number = 12345
  document.write("The number is " + number)
  for i = 0 to 10
    x = x + 1.0
  next
end function