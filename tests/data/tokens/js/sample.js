// Syntax highlighting
function printNumber()
{
  var number = 1234;
  document.write("The number is " + number);
  for (var i = 0; i <= number; i++) { x += 1.0; x -= 0x1F; }
  i += @; // illegal character
}
body.onLoad = printNumber; onload OnLoad Typeof THIS typeof this;
/* a block comment
   over three lines */ if (a != b && c == d || e >= f) return;
var s = 'it\'s' + "a\\" + 'a\\' + """x" + '';
var t = "open to the end;
a=-1; b = 1e5 + 0xG + 3.14 + 1.2.3 + 1..2; c... d.. e->f;
$x #y ^z `q` \w; a %= b *= c &= d |= e++ --f;
Math.PI; getUTCMilliseconds; _x; имя; x /= 2 / 3;
/**/ x /*/ y */ z
