#include "receiving/TCad_Entrada.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/CredencialConfig.h"
#include "core/IniFile.h"
#include "data/Database.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "documento/UnidadeDeTrabalho.h"
#include "estoque/ConversaoTransferencia.h"
#include "estoque/EmpenhoTransferencia.h"

#include <QHash>

#include <exception>

// The entry of a transfer exit ("* Especial *", "Processar Entrada"): the exit's lines copied
// into a new entry of the receiving stock, or the whole transfer left to the database's
// procedure TRANSFERENCIA.

namespace {

constexpr auto Par = Decimal::Rounding::HalfEven;

// The other installation's stock database, logged in with config.ini [sgbd] usuarioext and
// senhaext; the program itself holds no login of it.
std::unique_ptr<Database> bancoExterno(const QString &caminho)
{
    auto db = std::make_unique<Database>(QStringLiteral("TransferenciaExterna"));
    db->setPath(caminho);
    QString usuario, senha;
    if (ContextoSistema::existe() && ContextoSistema::atual().IniConfig()) {
        const IniFile &ini = *ContextoSistema::atual().IniConfig();
        usuario = LeCredencialConfig(ini, QStringLiteral("sgbd"), QStringLiteral("usuarioext"));
        senha = LeCredencialConfig(ini, QStringLiteral("sgbd"), QStringLiteral("senhaext"));
    }
    db->setUser(usuario);
    db->setPassword(senha);
    return db;
}

} // namespace

struct TCad_Entrada::Transferencia {
    qint64 codsaida = 0;
    bool externa = false;
    QString empenho;
    Transaction *origem = nullptr;
    QVariantMap saida;
    QList<ConversaoTransferencia::Linha> linhas;
    QList<qint64> produtos; // this installation's product of each line
};

void TCad_Entrada::ProcessarEntrada(const QString &codigo)
{
    CodigoSaida = codigo;
    emit mostraPagina(QStringLiteral("* Especial *"));
    Button5Click();
}

void TCad_Entrada::Button5Click()
{
    CodigoSaida = CodigoSaida.trimmed();
    emit mudou();
    if (CodigoSaida.isEmpty())
        return;
    // Read here, never pasted into a statement: "0345" is exit 345, anything else no exit.
    const auto codsaida = ConversaoTransferencia::NumeroSaida(CodigoSaida);
    if (!codsaida)
        recusa(Prompter::Kind::Error, QStringLiteral("'%1' não é um valor inteiro válido").arg(CodigoSaida));

    Transferencia t;
    t.codsaida = *codsaida;
    const QString bdpedido = parametro(QStringLiteral("bdpedido"));
    // The answer decides where the exit is read, which link is checked and which is written.
    if (!bdpedido.isEmpty())
        t.externa = Prompter::current().message(Prompter::Kind::Confirmation, QStringLiteral("Transferência externa?"),
                                                Prompter::Yes | Prompter::No)
                    == Prompter::mrYes;
    t.empenho = EmpenhoTransferencia(t.codsaida, t.externa);
    std::unique_ptr<Database> externo;
    if (t.externa) {
        externo = bancoExterno(bdpedido);
        t.origem = &externo->defaultTransaction();
    } else {
        t.origem = &m_trZelva;
    }
    // The other installation's connection ends after this (it is declared first), and with it
    // whatever its transaction read and did not commit.
    struct Fim {
        TCad_Entrada &tela;
        ~Fim()
        {
            tela.ProcessarEntradaHabilitado = true;
            emit tela.mudou();
        }
    } fim{*this};

    {
        Query q(*t.origem);
        q.setSql(QStringLiteral("SELECT tiposaida, CCUSTO FROM saida1 WHERE CODSAIDA = :C and (tiposaida='2' or tiposaida='4')"));
        q.setParam(QStringLiteral("C"), t.codsaida);
        q.open();
        if (q.eof())
            recusa(Prompter::Kind::Error, QStringLiteral("Favor checar Saída nº ") + QString::number(t.codsaida)
                                              + QStringLiteral(" pois não está definida como Transferência."));
    }
    LogTransferencia.clear();
    emit mudou();
    {
        Query q(m_trZelva);
        q.setSql(QStringLiteral("SELECT numero from entra1 WHERE TRIM(empenho) = :E"));
        q.setParam(QStringLiteral("E"), t.empenho);
        const QVariant entrada = q.singleValue();
        if (!entrada.isNull())
            recusa(Prompter::Kind::Warning,
                   QStringLiteral("Transferência já registrada na Entrada nº:") + entrada.toString());
    }
    ProcessarEntradaHabilitado = false;
    emit mudou();

    {
        Query q(*t.origem);
        q.setSql(QStringLiteral("SELECT * FROM SAIDA1 WHERE CODSAIDA = :C"));
        q.setParam(QStringLiteral("C"), t.codsaida);
        q.open();
        if (q.eof())
            recusa(Prompter::Kind::Warning, QStringLiteral("Registro de Saida não Encontrado!"));
        for (int i = 0; i < q.fieldCount(); ++i)
            t.saida.insert(q.field(i).fieldName(), q.value(i));
    }

    // The procedure reads this installation's exits only.
    if (!t.externa && parametro(QStringLiteral("TransfPeloBancoDados")) == u"S") {
        transferePorProcedure(t);
        return;
    }
    importaItens(t);
    CalcCMUClick();
}

void TCad_Entrada::importaItens(Transferencia &t)
{
    t.linhas = ConversaoTransferencia::Linhas(*t.origem, t.codsaida);
    for (const auto &l : t.linhas) {
        const QString codigo = QString::number(l.produto) + QStringLiteral("-") + l.nome.trimmed();
        if (t.externa && l.custo == Decimal()) {
            LogTransferencia << QStringLiteral("Produto não tem Preço para ser transferido. Codigo:") + codigo;
            t.produtos << 0;
            continue;
        }
        Query q(m_trZelva);
        q.setSql(t.externa ? QStringLiteral("SELECT FIRST 1 NUMERO, A_NOME, ATIVO FROM PRODUTOS WHERE CODPUBLICO = :P")
                           : QStringLiteral("SELECT NUMERO, A_NOME, ATIVO FROM PRODUTOS WHERE NUMERO = :P"));
        q.setParam(QStringLiteral("P"), t.externa ? QVariant(QString::number(l.produto)) : QVariant(l.produto));
        q.open();
        if (q.eof()) {
            LogTransferencia << (t.externa ? QStringLiteral("Produto não Tem referência de codigos entre os estoques. Codigo:")
                                           : QStringLiteral("Produto não Cadastrado! Codigo:"))
                                    + codigo;
            t.produtos << 0;
            continue;
        }
        t.produtos << q.value(0).toLongLong();
        if (q.value(2).toString().trimmed() != u"S")
            LogTransferencia << QStringLiteral("Produto: ") + q.value(0).toString() + QStringLiteral(" - ")
                                    + q.value(1).toString() + QStringLiteral(" encontra-se desativado.");
    }
    if (!LogTransferencia.isEmpty()) {
        emit mudou();
        recusa(Prompter::Kind::Error, QStringLiteral("Existem inconsistências na entrada de Produtos\rconf. mostrado no log. "
                                                     "Favor corrigir as inconsistências\rpara depois importar as entradas."));
    }

    std::optional<int> destino;
    if (!t.externa) {
        destino = ConversaoTransferencia::EstoqueDestino(m_trZelva, t.codsaida);
        if (!destino)
            recusa(Prompter::Kind::Error,
                   QStringLiteral("Não foi realizada a Tranferência porque não está informado qual o Estoque de destino."));
    } else {
        destino = NumEstoque.toInt();
    }
    auto linhaEstoque = [this](const QVariant &estoque, const char *coluna) {
        Query q(m_trZelva);
        q.setSql(QStringLiteral("SELECT %1 FROM ESTOQUE WHERE ESTOQUE = :E").arg(QString::fromLatin1(coluna)));
        q.setParam(QStringLiteral("E"), estoque);
        return q.singleValue();
    };

    // The header and its lines are one unit: a failure on any line leaves no entry behind, so
    // the exit (whose link the header holds) can be taken in again.
    std::exception_ptr erro;
    bool faltouLinha = false;
    {
        UnidadeDeTrabalho unidade(m_trZelva);
        try {
            if (!Entra1.isEditing())
                ActIncluirExecute();
            auto poe = [this](const char *campo, const QVariant &v) { Entra1.fieldByName(QString::fromLatin1(campo)).setValue(v); };
            if (!t.externa)
                poe("STOK", QString::number(*destino));
            const QVariant cc = linhaEstoque(*destino, "CCUSTO");
            if (!cc.isNull() && cc.toLongLong() != 0)
                poe("CCUSTO", cc);
            const QVariant origem = t.saida.value(QStringLiteral("STOK")).toString().trimmed().toInt();
            const QVariant fornecedor = linhaEstoque(origem, "FORNECEDOR");
            if (!fornecedor.isNull())
                poe("CLIFOR", fornecedor);
            const QDate data = t.saida.value(QStringLiteral("DATA")).toDate();
            poe("DATA", data);
            poe("DATAENTR", data);
            poe("EMPENHO", t.empenho);
            const QString tipo = ConversaoTransferencia::TipoEntrada(t.saida.value(QStringLiteral("TIPOSAIDA")).toString());
            if (!tipo.isEmpty())
                poe("TIPOENTRADA", tipo);
            ActGravarExecute();
            // The number the header was stored with: the screen may not show it (an entry of another
            // stock than the one it runs is outside its navigation), so it is not read off the screen.
            const qint64 entrada = Convert::toInt64(Entra1.postedValue(QStringLiteral("NUMERO")));
            if (entrada <= 0)
                throw SilentAbort();

            if (!Entra2.active())
                Entra2.open();
            // Until the last line, the lines' guards judge this entry, not the one the screen
            // shows (another stock's transfer is outside this screen's navigation).
            struct Importando {
                qint64 &entrada;
                ~Importando() { entrada = 0; }
            } importando{m_entradaImportada};
            m_entradaImportada = entrada;
            int esperadas = 0;
            // The header's totals and the grid's row follow once, after the last line or the
            // refused one.
            TotaisAdiados adiados(*this);
            // The sending stock's average cost is that of the product on the exit's date, whichever
            // of its lines (lots) asks for it.
            QHash<qint64, Decimal> custos;
            auto custoMedio = [&](qint64 produto) {
                auto it = custos.constFind(produto);
                if (it == custos.cend())
                    it = custos.insert(produto, ConversaoTransferencia::CustoMedio(*t.origem, produto, data, origem.toInt()));
                return *it;
            };
            for (int i = 0; i < t.linhas.size(); ++i) {
                const auto &l = t.linhas.at(i);
                if (l.quantidade <= Decimal())
                    continue;
                ++esperadas;
                try {
                    Entra2.append();
                    {
                        LinhasEntrada::RegrasQuietas suspensas(Linhas);
                        auto linha = [this](const char *c, const QVariant &v) { Entra2.fieldByName(QString::fromLatin1(c)).setValue(v); };
                        linha("ENTRADA", entrada);
                        linha("NUMERO", t.produtos.at(i));
                        linha("QUANTIDADE", QVariant::fromValue(l.quantidade));
                        linha("LOTE", l.lote);
                        if (l.validade.isValid())
                            linha("VALIDADE", l.validade);
                        if (t.externa)
                            linha("UNITARIO", QVariant::fromValue(l.custo.rounded(4, Par)));
                        if (TransferenciacomValor != u"N") {
                            // The sending stock's average cost, asked of the database that holds it.
                            const Decimal custo = custoMedio(l.produto);
                            if (custo > Decimal())
                                linha("UNITARIO", QVariant::fromValue(custo.rounded(4, Par)));
                        }
                    }
                    Entra2.post();
                } catch (...) {
                    if (Entra2.isEditing())
                        Entra2.cancel();
                    adiados.conclui();
                    throw;
                }
            }
            adiados.conclui();

            Query conta(m_trZelva);
            conta.setSql(QStringLiteral("SELECT COUNT(*) FROM ENTRA2 WHERE ENTRADA = :E"));
            conta.setParam(QStringLiteral("E"), entrada);
            if (conta.singleValue().toInt() != esperadas) {
                faltouLinha = true;
                if (Entra2.active())
                    Entra2.close();
                recusa(Prompter::Kind::Error, QStringLiteral("Problemas na realização da transferência. Quantidade de itens "
                                                             "baixados diferente dos estocados. Impossível transferir"));
            }
            unidade.confirma();
        } catch (...) {
            erro = std::current_exception();
        }
    }
    if (faltouLinha) {
        // The entry went with the unit; the exit is made editable again, so it can be corrected
        // and sent once more.
        UnidadeDeTrabalho desfaz({&m_trZelva, t.origem});
        ConversaoTransferencia::Desfaz(m_trZelva, 0, *t.origem, t.codsaida);
        desfaz.confirma();
    }
    if (erro) {
        // Taken in by another workstation meanwhile, or refused on a line: nothing of this
        // entry is kept, on the screen either.
        if (Entra2.isEditing())
            Entra2.cancel();
        if (Entra1.isEditing())
            Entra1.cancel();
        VaiParaUltimo();
        std::rethrow_exception(erro);
    }
    Prompter::current().warning(QStringLiteral("Transferência Efetuada com Sucesso!"));
    emit mostraPagina(QStringLiteral("Produtos"));
}

void TCad_Entrada::transferePorProcedure(Transferencia &t)
{
    const auto destino = ConversaoTransferencia::EstoqueDestino(m_trZelva, t.codsaida);
    if (!destino)
        recusa(Prompter::Kind::Warning,
               QStringLiteral("Não foi realizada a Tranferência porque não está informado qual o Estoque.\r"
                              "Para amarar um centro de custo com um estoque favor ir para \"Cadastro de Estoques\""));
    UnidadeDeTrabalho unidade(m_trZelva);
    Query q(m_trZelva);
    q.setSql(QStringLiteral("Select Status, Resposta from Transferencia(:codSaida,:StokDestino,:CCDestino,:FornecDestino,"
                            ":CodUsuario, :ComValor)"));
    q.setParam(QStringLiteral("codSaida"), t.codsaida);
    q.setParam(QStringLiteral("StokDestino"), *destino);
    q.setParam(QStringLiteral("CCDestino"), 0);
    q.setParam(QStringLiteral("FornecDestino"), 0);
    q.setParam(QStringLiteral("CodUsuario"), usuario().toInt());
    q.setParam(QStringLiteral("ComValor"), TransferenciacomValor == u"S" ? QStringLiteral("S") : QStringLiteral("N"));
    q.open();
    const bool feita = !q.eof() && q.value(0).toString().trimmed() == u"S";
    q.close();
    unidade.confirma();
    Prompter::current().warning(feita ? QStringLiteral("Transferência via Procedure Efetuada com Sucesso!")
                                      : QStringLiteral("Transferência Não realizada, item sem valor, necessário contactar o cpd"));
}
