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
	char sinal[2] = "", zero[2] = "", algarismos[11] = "", excesso[2] = "";
	const char* const ilegivel =
	    "salary-update: n\xE3o foi poss\xEDvel ler a resposta\n";

	std::fputs("Indique o nome: ", stdout);
	std::fflush(stdout);
	// The rest of a longer name is left out of nome but still taken from
	// the input, so that the next question starts after the whole word.
	if (std::scanf("%50s%*[^ \t\n\v\f\r]", nome) != 1) {
		std::fputs(ilegivel, stderr);
		return 1;
	}

	std::fputs("Indique o estado civil: ", stdout);
	std::fflush(stdout);
	// "%d" would overflow on a long enough number. The code is read in
	// its parts instead: a sign, leading zeros, up to ten digits that
	// carry its value, and any digits beyond, which put it out of range.
	const bool negativo = std::scanf(" %1[+-]", sinal) == 1 &&
	    sinal[0] == '-';
	const bool com_zeros = std::scanf("%1[0]%*[0]", zero) == 1;
	const bool com_algarismos =
	    std::scanf("%10[0123456789]", algarismos) == 1;
	const bool longo =
	    std::scanf("%1[0123456789]%*[0123456789]", excesso) == 1;
	if (!com_zeros && !com_algarismos) {
		std::fputs(ilegivel, stderr);
		return 1;
	}
	// Out of range, the code saturates as strtol does, to a value that is
	// never a valid code.
	long long codigo = longo ? LLONG_MAX :
	    std::strtoll(algarismos, nullptr, 10);
	if (negativo)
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

	// The rates are doubles: the salary is widened to double, the new
	// value computed in double and rounded once, back to float, as the
	// two decimals are defined by.
	if (estado_civil == 0) {
		salario = static_cast<float>(salario - salario * 0.05);
		std::printf("Novo sal\xE1rio: %.2f", static_cast<double>(salario));
	} else if (estado_civil == 1) {
		salario = static_cast<float>(salario - salario * 0.1);
		std::printf("Novo sal\xE1rio: %.2f", static_cast<double>(salario));
	} else
		std::fputs("Estado civil inv\xE1lido.", stdout);

	// A result that could not be written is no success. A hex escape
	// takes every hex digit after it: "da" is a literal of its own.
	if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
		std::fputs("salary-update: n\xE3o foi poss\xEDvel escrever a sa\xED"
		    "da\n", stderr);
		return 1;
	}
	return 0;
}
