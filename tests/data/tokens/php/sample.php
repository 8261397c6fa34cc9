<?php
// Syntax highlighting
function printNumber()
{
  $number = 1234;
  print "The number is $number";
  for ($i = 0; $i <= $number; $i++) { $x += 1.0; }
  ECHO Echo echo Echo1 __FILE__ highlight_string;
}
# a hash comment
$s = "a $a[0] b $a['key'] c $obj->name d $obj->list[2] e $a[$i] f {$a['k']} g ${name} h";
$t = 'single $x \' still';
$u = "escaped \$x and \{$y} and \\$z and \" still";
$v = "over
  two $lines and
lines";
/* block
   comment */ $w = 10-5 + 0x1F + 12px + 1..2;
$a === $b; $a !== $b; $a >>= 1; $a .= "x"; $a <<= 2; $a => $b; $a -> $b;
$ $имя @f(); \ns; `cmd`; $a{$b}$c "$d$e";
"$x{$y}" "{$";
$q = 'one
two';
