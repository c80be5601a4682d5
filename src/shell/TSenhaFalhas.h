#pragma once

#include <QHash>

class Database;

// The consecutive failed logins of each user, kept in the main database (Z_FALHAS_LOGIN) so
// that every workstation and every restart of the program count together. Each change is
// committed at once in a transaction of its own, apart from the screens' main transaction; two
// workstations failing for one user at the same moment both count. Where the table is missing
// and cannot be created (a database user without the right to create it), the counts live in
// this object only, for as long as it lives.
//
//   TSenhaFalhas falhas(TransacaoPrincipal().database());
//   if (falhas.contagem(codigo) >= TSenhaFalhas::Limite) ... blocked
//   const int n = falhas.registra(codigo);
//   falhas.zera(codigo);                    // after a right password
class TSenhaFalhas {
public:
    // The failure that blocks the user.
    static constexpr int Limite = 10;

    // Creates the table on the main database when it is not there.
    explicit TSenhaFalhas(Database &fatura);

    // False when the counts could not be kept in the database.
    bool noBanco() const { return m_noBanco; }

    int contagem(int usuario);
    // Counts one more failure and returns the user's count.
    int registra(int usuario);
    void zera(int usuario);
    // Blocks the user (USUARIOS.ATIVO = 'B') and clears the count, both or neither.
    void bloqueia(int usuario);

private:
    bool tabelaExiste();

    Database &m_fatura;
    bool m_noBanco = false;
    QHash<int, int> m_locais;
};
