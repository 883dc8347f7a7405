#include <cstdio>

int main()
{
	char letra = '\0';

	std::fputs("Insira o estado civil: ", stdout);
	std::fflush(stdout);
	// Only the first character counts, blank or line end included, so
	// nothing is skipped before it and the rest of the line stays unread.
	if (std::scanf("%c", &letra) != 1) {
		std::fputs("marital-status: n\xE3o foi poss\xEDvel ler a resposta\n",
		    stderr);
		return 1;
	}

	// The lines are the interface, byte for byte: "Vi\xFAvo" has no "(a)"
	// as the others have, and is kept so.
	if (letra == 's' || letra == 'S')
		std::puts("Solteiro(a)");
	else if (letra == 'c' || letra == 'C')
		std::puts("Casado(a)");
	else if (letra == 'd' || letra == 'D')
		std::puts("Divorciado(a)");
	else if (letra == 'v' || letra == 'V')
		std::puts("Vi\xFAvo");
	else
		std::puts("Estado Civil Indefinido");

	// A result that could not be written is no success. A hex escape
	// takes every hex digit after it: "da" is a literal of its own.
	if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
		std::fputs("marital-status: n\xE3o foi poss\xEDvel escrever a sa\xED"
		    "da\n", stderr);
		return 1;
	}
	return 0;
}
