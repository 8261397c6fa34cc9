/* Syntax Highlighting */
#region Sample
public static int Compute(string text, int limit)
{
    // Count the letters, stop at the limit
    int count = -1;
    char stop = '.';
    foreach (char c in text)
    {
        if (c == stop)
            break;
        if (char.IsLetter(c))
            count += 1;
    }
    string path = @"C:\Temp";
    Console.WriteLine("Letters: {0}", count);
#if DEBUG /* a comment that
             closes here */ && TRACE
    Console.WriteLine("Limited to \
" + limit.ToString());
#endif
    /* block
       comment */
    return count * 0x10;
}
#define LONG \
    continued
