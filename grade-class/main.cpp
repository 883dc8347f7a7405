#include <cstdio>

int main()
{
	float nota = 0.0f;

	std::fputs("Insira a nota: ", stdout);
	std::fflush(stdout);
	if (std::scanf("%f", &nota) != 1) {
		std::fputs("grade-class: n\xE3o foi poss\xEDvel ler a resposta\n",
		    stderr);
		return 1;
	}

	// Written so that a value that is not a number is off the scale too:
	// every ordered comparison with it is false. The lines are the
	// interface, byte for byte: the refusal rings the terminal's bell,
	// and "suficiente" has no capital; both are kept so.
	if (!(nota >= 0.0f && nota <= 20.0f))
		std::puts("Nota inv\xE1lida.\a");
	else if (nota < 9.5f)
		std::puts("Insuficiente");
	else if (nota >= 9.5f && nota < 14.0f)
		std::puts("suficiente");
	else if (nota >= 14.0f && nota < 17.0f)
		std::puts("Bom");
	else if (nota >= 17.0f && nota < 19.5f)
		std::puts("Muito Bom");
	else
		std::puts("Excelente");

	// A result that could not be written is no success. A hex escape
	// takes every hex digit after it: "da" is a literal of its own.
	if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
		std::fputs("grade-class: n\xE3o foi poss\xEDvel escrever a sa\xED"
		    "da\n", stderr);
		return 1;
	}
	return 0;
}
