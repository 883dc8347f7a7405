#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

int main()
{
	char nome[51] = "";
	int estado_civil = 0;
	float salario = 0.0f;
	char sinal[2] = "";
	char algarismos[11] = "";
	int zeros = 0, tamanho = 0, excesso = 0;
	const char* const ilegivel =
	    "salary-update: n\xE3o foi poss\xEDvel ler a resposta\n";

	std::fputs("Indique o nome: ", stdout);
	std::fflush(stdout);
	if (std::scanf("%50s", nome) != 1) {
		std::fputs(ilegivel, stderr);
		return 1;
	}
	// The rest of a longer name is left out of nome but still taken from
	// the input, so that the next question starts after the whole word.
	std::scanf("%*[^ \t\n\v\f\r]");

	std::fputs("Indique o estado civil: ", stdout);
	std::fflush(stdout);
	// "%d" would overflow on a long enough number. The code is read in
	// its parts instead: a sign, leading zeros, up to ten digits that
	// carry its value, and any digits beyond, which put it out of range.
	std::scanf(" %1[+-]", sinal);
	std::scanf("%*[0]%n", &zeros);
	std::scanf("%10[0123456789]%n", algarismos, &tamanho);
	std::scanf("%*[0123456789]%n", &excesso);
	if (zeros == 0 && tamanho == 0) {
		std::fputs(ilegivel, stderr);
		return 1;
	}
	// Out of range, the code saturates as strtol does, to a value that is
	// never a valid code.
	long long codigo = excesso > 0 ? LLONG_MAX :
	    std::strtoll(algarismos, nullptr, 10);
	if (sinal[0] == '-')
		codigo = -codigo;
	estado_civil = static_cast<int>(std::clamp<long long>(codigo, INT_MIN,
	    INT_MAX));

	std::fputs("Indique o sal\xE1rio: ", stdout);
	std::fflush(stdout);
	// An infinite salary has no new value to write; the conversion also
	// stores one for a number too large for a float.
	if (std::scanf("%f", &salario) != 1 || !std::isfinite(salario)) {
		std::fputs(ilegivel, stderr);
		return 1;
	}

	if (estado_civil == 0) {
		salario = static_cast<float>(salario - salario * 0.05);
		std::printf("Novo sal\xE1rio: %.2f", static_cast<double>(salario));
	} else if (estado_civil == 1) {
		salario = static_cast<float>(salario - salario * 0.1);
		std::printf("Novo sal\xE1rio: %.2f", static_cast<double>(salario));
	} else
		std::fputs("Estado civil inv\xE1lido.", stdout);

	// A result that could not be written is no success.
	if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
		std::fputs("salary-update: n\xE3o foi poss\xEDvel escrever a sa\xED"
		    "da\n", stderr);
		return 1;
	}
	return 0;
}
