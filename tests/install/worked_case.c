/* A C99 program that uses the installed library: the worked case's five
 * figures, one "name = digits" line each, as the report shows them. */
#include <stdio.h>
#include <veldran/veldran.h>

static int print_figure(const char* name, double value, int decimals)
{
    char text[VELDRAN_FIGURE_TEXT_CAPACITY];
    if (veldran_figure_text(value, decimals, text, sizeof text, NULL) != VELDRAN_OK) {
        return 1;
    }
    printf("%s = %s\n", name, text);
    return 0;
}

int main(void)
{
    veldran_figures figures;
    const veldran_status status = veldran_compute(100, 1000, 0.65, &figures);
    if (status != VELDRAN_OK) {
        fprintf(stderr, "veldran_compute: %s\n", veldran_status_text(status));
        return 1;
    }
    printf("veldran %s\n", veldran_version());
    return print_figure("Reduced pressure", figures.reduced_pressure, VELDRAN_FIGURE_DECIMALS) |
           print_figure("Reduced temperature", figures.reduced_temperature, VELDRAN_FIGURE_DECIMALS) |
           print_figure("Z factor", figures.z_factor, VELDRAN_FIGURE_DECIMALS) |
           print_figure("Supercomp.", figures.supercompressibility, VELDRAN_FIGURE_DECIMALS) |
           print_figure("P/Z", figures.p_over_z, VELDRAN_P_OVER_Z_DECIMALS);
}
