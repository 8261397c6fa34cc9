/* Java syntax highlighting */
import java.util.*;

/** Example class
 * over lines */
public class Sample {
  public static void main(String[] args) {
    int i = 0;
    for(i = 0; i < 10; i++)
      System.out.println("Hello world");
  }
  /* a comment
     that goes on */
  @Deprecated char c = '\n'; long mask = 0x1FL >>> 2; // \ is no operator
  int bad = 1 \ 2; String café = "a \"quoted\" word";
}
