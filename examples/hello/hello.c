/* hello.c - adds up the letters of a greeting.
 *
 * The example program of VELTRIX. hello.Lst beside this file is its listing for the
 * LCC virtual machine; VELTRIX turns that listing and Kernel.Spin into hello.Spin.
 * When main returns, the machine hands its value (533) to Spin, and a program build
 * sends it on the serial port and shows the low byte of it on the board's LEDs.
 */

char text[] = "Hello!";
short count;
int total;

int plus(int a, int b)
{
    return a + b;
}

int main(void)
{
    int i;

    for (i = 0; text[i] != 0; i++)
        total = plus(total, text[i]);
    count = i;
    return total;
}
