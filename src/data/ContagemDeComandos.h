#pragma once

#include <QHash>
#include <QString>

// Counts, while it lives, the statements the data layer runs on this thread (each execute and
// each cursor opened), and apart from them the statements it prepares, by their text: a test
// shows that a batch runs (or prepares) a statement a bounded number of times without timing
// anything. Counters nest; every live one counts. With none
// alive the data layer pays one pointer test per statement.
//
//   ContagemDeComandos contagem;
//   entrada.ProcessarEntrada("345");
//   EXPECT_LE(contagem.vezes("FROM ENTRA2 WHERE ENTRADA"), 2);
class ContagemDeComandos {
public:
    ContagemDeComandos();
    ~ContagemDeComandos();
    ContagemDeComandos(const ContagemDeComandos &) = delete;
    ContagemDeComandos &operator=(const ContagemDeComandos &) = delete;

    // Runs of the statements whose text holds `trecho`, case and runs of blanks ignored.
    int vezes(const QString &trecho) const;
    int total() const;
    // Preparations of the statements whose text holds `trecho`, as vezes() counts runs.
    int preparos(const QString &trecho) const;

    static void registra(const QString &sql)
    {
        if (s_atual)
            s_atual->conta(sql, &ContagemDeComandos::m_vezes);
    }
    static void registraPreparo(const QString &sql)
    {
        if (s_atual)
            s_atual->conta(sql, &ContagemDeComandos::m_preparos);
    }

private:
    void conta(const QString &sql, QHash<QString, int> ContagemDeComandos::*tabela);
    static int soma(const QHash<QString, int> &tabela, const QString &trecho);

    static thread_local ContagemDeComandos *s_atual;
    ContagemDeComandos *m_anterior;
    QHash<QString, int> m_vezes;
    QHash<QString, int> m_preparos;
};
