#include "receiving/TCad_Entrada.h"

#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "data/Query.h"

namespace {

void recusa(Prompter::Kind tipo, const QString &texto, const QString &titulo = {})
{
    Prompter::current().message(tipo, texto, Prompter::Ok, titulo);
    throw SilentAbort();
}

} // namespace

int TCad_Entrada::instalaGuardas()
{
    Entra1.beforeEdit.add(this, [this](Dataset &ds) { Entra1BeforeEdit(ds); });
    Entra1.beforeDelete.add(this, [this](Dataset &ds) { Entra1BeforeDelete(ds); });
    return 0;
}

void TCad_Entrada::ChecaTravaEntrada()
{
    if (!DeixaPassarAlteracao && Entra1.active() && !Entra1.isEmpty()
        && Entra1.fieldByName(QStringLiteral("TRAVA")).asString().trimmed() == u"S")
        recusa(Prompter::Kind::Error, QStringLiteral("Entrada encontra-se travada. Impossível alteração."));
}

void TCad_Entrada::Entra2BeforeInsert()
{
    ChecaTravaEntrada();
    if (!usuarioMestre() && !DireitosDoPrograma(QString::fromLatin1(Programa)).PodeIncluir)
        recusa(Prompter::Kind::Warning, QStringLiteral("O usuário não esta autorizado a Incluir Entrada"));
}

void TCad_Entrada::guardaComum(bool exclusao, bool linha)
{
    ChecaTravaEntrada();
    const auto direitos = DireitosDoPrograma(QString::fromLatin1(Programa));
    if (!usuarioMestre() && !(exclusao ? direitos.PodeExcluir : direitos.PodeAlterar))
        recusa(Prompter::Kind::Warning, exclusao ? QStringLiteral("Você não esta autorizado a Excluir Entrada")
                                                 : QStringLiteral("Você não esta autorizado a Alterar Entrada"));
    const QString stok = Entra1.fieldByName(QStringLiteral("STOK")).asString().trimmed();
    if (stok != NumEstoque)
        recusa(Prompter::Kind::Warning,
               QStringLiteral("Esta Entrada foi realizada pelo Estoque: ") + stok + QStringLiteral(".")
                   + QStringLiteral("\r")
                   + (linha && !exclusao ? QStringLiteral("impossível realizar operação pelo Estoque: ") + NumEstoque
                                         : QStringLiteral("impossível realizar operação")));
    const QDate minima = dataMinimaEmpresa();
    const QDate data = Entra1.fieldByName(QStringLiteral("DATA")).asDate();
    if (minima.isValid() && data.isValid() && minima > data)
        recusa(Prompter::Kind::Warning, QStringLiteral("A Data mínima definida no Cadastro de Empresas\rpara entradas é de ")
                                            + minima.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("\r")
                                            + QStringLiteral("impossível lançar com data inferior"));
}

void TCad_Entrada::Entra1BeforeEdit(Dataset &)
{
    guardaComum(false);
    if (parametro(QStringLiteral("BloqueioImpotaZelva")) == u"S"
        && Entra1.fieldByName(QStringLiteral("IMPORTADA")).asString().trimmed() == u"S")
        recusa(Prompter::Kind::Error,
               QStringLiteral("Lançamento já importado pelo sistema financeiro\rnão é mais possivel realizar modificações"),
               QStringLiteral("Alteração Negada"));
}

void TCad_Entrada::Entra1BeforeDelete(Dataset &)
{
    guardaComum(true);
}

void TCad_Entrada::ExcluirClick()
{
    if (!Entra1.active() || Entra1.isEmpty())
        return;
    if (Prompter::current().message(Prompter::Kind::Confirmation, QStringLiteral("Deseja apagar o Registro?"),
                                    Prompter::Ok | Prompter::Cancel)
        != Prompter::mrOk)
        throw SilentAbort();
    if (Entra1.fieldByName(QStringLiteral("TRAVA")).asString().trimmed() == u"S")
        recusa(Prompter::Kind::Warning, QStringLiteral("impossível Excluir Entrada Travada!"));
    if (Entra2.active() && Entra2.isEditing())
        Entra2.cancel();
    // The guards refuse before any line is touched.
    guardaComum(true);

    if (!aceitaNegativo() && ContextoSistema::existe() && ContextoSistema::atual().dados) {
        TDados &dados = *ContextoSistema::atual().dados;
        const QString data = Entra1.fieldByName(QStringLiteral("DATA")).asDate().toString(QStringLiteral("dd/MM/yyyy"));
        Query q(m_trZelva);
        // All the lines go: a product on two lines loses both quantities at once.
        q.setSql(QStringLiteral("SELECT NUMERO, SUM(QUANTIDADE * COALESCE(NULLIF(FATOR, 0), 1)) FROM ENTRA2 "
                                "WHERE ENTRADA = :E GROUP BY NUMERO ORDER BY MIN(SEQUENCIA)"));
        q.setParam(QStringLiteral("E"), NumeroAtual());
        bool falhou = false;
        for (q.open(); !q.eof(); q.next())
            if (!dados.DCalcSaldoIntegro(q.value(0).toInt(), data, QDate::currentDate(), QStringLiteral("1"),
                                         Convert::toDecimal(q.value(1)), NumeroAtual()))
                falhou = true;
        if (falhou)
            recusa(Prompter::Kind::Warning,
                   QStringLiteral("A exclusão da entrada não pode ser realizada por\rimplicar em saldo negativo de um "
                                  "ou mais produtos,\rda data da entrada até a data atual"));
    }

    if (!Entra2.active())
        Entra2.open();
    Entra2.first();
    while (!Entra2.isEmpty())
        Entra2.remove();
    // The last-change audit is stamped before the header goes.
    Entra1.edit();
    Entra1.post();
    Entra1.remove();
    abreUltimo();
}
