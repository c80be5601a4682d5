/*
 * Turns the grid of products, batches or kits into label jobs and sends them to a printer port, or
 * fills the ETIQUETA table for driver-printed sheets. An opener sets Caption and the grid; a
 * button then usually has ListaEtiquetas::monta build the labels, gathers settings from user.ini,
 * the company parameters and the shared tables, and hands both to a Programa function whose lines
 * go to the port. Caption doubles as the mode, deciding which cells take the focus and which
 * lookup opens. FormCreate must run before FormActivate and LayoutEscolhido, which use a parameter
 * it reads.
 */
#include "labels/TImpEtiqueta.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesTexto.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Field.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "data/DbError.h"
#include "data/FieldType.h"
#include "impressora/PortaImpressora.h"
#include "labels/TRelatorioEtiqueta2.h"
#include "report/ReportDocument.h"

#include <QDir>
#include <QThread>

// These texts are compared as well as shown: ColunaDoClique and TipoConsulta test Caption against
// them, and the window carries Caption through its title. Two captions that read the same would
// merge two modes.
const QString TImpEtiqueta::CaptionEntrada = QStringLiteral("Impressão de Etiqueta");
const QString TImpEtiqueta::CaptionMenu = QStringLiteral("Impressão de Etiqueta não Rastreável");
const QString TImpEtiqueta::CaptionPacote = QStringLiteral("Impressão de Etiqueta - Pacote");

// Keeps a reference to the caller's transaction, which must outlive this object. `dados` may be
// null, and the methods that use it test for that.
TImpEtiqueta::TImpEtiqueta(Transaction &trZelva, TDados *dados, QObject *parent)
    : QObject(parent), ConfigEtiqueta(trZelva), Etiqueta(trZelva), m_trZelva(trZelva), m_dados(dados)
{
    // The default pause blocks the calling thread, so the window does not respond while it lasts.
    Espera = [](int ms) { QThread::msleep(ulong(ms)); };
    Etiqueta.setTable(QStringLiteral("ETIQUETA"), QStringLiteral("INDICE"));
    // Selects none of the rows BitBtn5Click writes, since it numbers them from 1: the dataset
    // serves to append.
    Etiqueta.setSelectSql(QStringLiteral("SELECT * FROM ETIQUETA\nWHERE INDICE = 0"));
    // All 400 rows get their full set of empty cells here, because the methods below index rows
    // and columns directly.
    StringGrid1 = GradeEtiqueta(Linhas, QStringList(ColunaEtiqueta::Colunas));
    ConfigEtiqueta.setTable(QStringLiteral("CONFIGETIQUETA"), QStringLiteral("INDICE"));
    // The highest INDICE comes first, so that is the row ajustesQuirsel falls back to when there
    // is no QUIRSEL row.
    ConfigEtiqueta.setSelectSql(QStringLiteral("SELECT * FROM CONFIGETIQUETA\nORDER BY INDICE DESC"));
    ConfigEtiqueta.setCommitAfterPost(true);
    // Closing and opening after a post runs the SELECT again, which puts the saved row in its
    // INDICE order and shows what the database now holds.
    ConfigEtiqueta.afterPost.add([](Dataset &ds) {
        ds.close();
        ds.open();
    });
}

// Defined here, where TRelatorioEtiqueta2 is a complete type: the header only forward-declares it,
// and the unique_ptr cannot delete an incomplete type.
TImpEtiqueta::~TImpEtiqueta() = default;

// Without a system context the answer is the empty text, so a comparison with "S" fails and the
// option counts as off.
QString TImpEtiqueta::parametro(const QString &nome) const
{
    QString valor;
    if (ContextoSistema::existe())
        LeParametroEmpresa(nome, valor);
    return valor;
}

// Reads user.ini in the program's folder through a new IniFile at each call; no value is kept here
// between calls.
QString TImpEtiqueta::iniUsuario(const QString &secao, const QString &chave, const QString &padrao) const
{
    const IniFile ini(QDir(PastaDoPrograma()).filePath(QStringLiteral("user.ini")));
    return ini.readString(secao, chave, padrao);
}

bool TImpEtiqueta::cnpjEntre(const QString &chaveConfig) const
{
    if (!ContextoSistema::existe() || !m_dados)
        return false;
    const IniFile *config = ContextoSistema::atual().IniConfig();
    if (!config)
        return false;
    const QStringList cnpjs = config->readString(QStringLiteral("etiqueta"), chaveConfig).split(u',', Qt::SkipEmptyParts);
    if (cnpjs.isEmpty())
        return false;
    // The row compared is the one the shared company dataset stands on. If the dataset was closed
    // it is opened here and left open.
    Dataset &empresas = m_dados->Empresas();
    if (!empresas.active())
        empresas.open();
    Field *cnpj = empresas.findField("CNPJ");
    const QString atual = cnpj ? SoDigitos(cnpj->asString()) : QString();
    if (atual.isEmpty())
        return false;
    // Both sides are reduced to digits, so 12.345/67 in the list matches 1234567 in the table. An
    // entry without digits becomes empty and cannot match, as an empty `atual` has already
    // returned.
    for (const QString &c : cnpjs)
        if (SoDigitos(c) == atual)
            return true;
    return false;
}

// Prepares the hints, the size boxes and the first visibility flags. Each box passes its present
// text as the default, so a key absent from user.ini leaves 230, 5 or 10 standing.
void TImpEtiqueta::FormCreate()
{
    const QString linhas = QStringLiteral("USER.INI\n[impressao]\nportprint=LPT1");
    HintBitBtn2 = linhas
                  + QStringLiteral("\nPara 3 Colunas, parametros: ZebraGT420, Etiqueta3colunasGT800, Etiqueta3colunas11cm, "
                                   "\nEtiqueta3colunas10.3cm, EtiquetaPadrao2");
    HintBitBtn3 = linhas;
    Altura = iniUsuario(QStringLiteral("etiqueta"), QStringLiteral("altura"), Altura);
    MargemEsquerda = iniUsuario(QStringLiteral("etiqueta"), QStringLiteral("mgesquerda"), MargemEsquerda);
    MargemTopo = iniUsuario(QStringLiteral("etiqueta"), QStringLiteral("mgsuperior"), MargemTopo);
    // Read here and kept: FormActivate and LayoutEscolhido use the stored text, so a change of
    // this parameter is seen only after FormCreate runs again.
    m_etiquetaPadrao2 = parametro(QStringLiteral("EtiquetaPadrao2"));
    // Which installations print with the margin alone, and which have fewer buttons, is data of
    // config.ini [etiqueta]: lists of the companies' tax numbers.
    if (cnpjEntre(QStringLiteral("cnpjsomentemargem"))) {
        // The margin box takes the place of the four-column button, the "3 Colunas" box and the
        // whole size group.
        Mostra.quatroColunas = false;
        Mostra.caixaTresColunas = false;
        Mostra.grupoConfiguracao = false;
        Mostra.margemQuatroColunas = true;
    }
    emit hintsMudaram();
}

// Runs at each show or activation of the window. The flag of the size boxes is computed afresh,
// while the three button flags are only switched off here.
void TImpEtiqueta::FormActivate()
{
    Mostra.tamanhos = m_etiquetaPadrao2 != u"S";
    if (cnpjEntre(QStringLiteral("cnpjbotoesreduzidos"))) {
        Mostra.quatroColunas = false;
        Mostra.tresColunas = false;
        Mostra.zplSegundaPorta = false;
    }
}

// Going back to the stock entry caption also brings back that mode's focus and lookup rules. The
// grid is not touched.
void TImpEtiqueta::FormClose()
{
    Caption = CaptionEntrada;
}

// Clears all rows from column 1 on, the title row included, then writes the titles. A short list
// is allowed: value() gives an empty text past its end, so the menu and kit modes leave the last
// two columns untitled. Column 0 keeps what it had.
void TImpEtiqueta::limpaColunas(const QStringList &titulos)
{
    for (QStringList &linha : StringGrid1)
        for (int c = 1; c < ColunaEtiqueta::Colunas; ++c)
            linha[c].clear();
    for (int c = 1; c < ColunaEtiqueta::Colunas; ++c)
        StringGrid1[0][c] = titulos.value(c - 1);
}

// Numbers rows 1 to 399 in column 0, as this mode gets no lines to copy the numbers from.
void TImpEtiqueta::AbrePeloMenu()
{
    Caption = CaptionMenu;
    limpaColunas({QStringLiteral("Codigo"), QStringLiteral("Descrição"), QStringLiteral("Lote"), QStringLiteral("Validade"),
                  QStringLiteral("Quantidade")});
    for (int r = 1; r < Linhas; ++r)
        StringGrid1[r][ColunaEtiqueta::Numero] = QString::number(r);
    emit gradeMudou();
}

// The first line holds titles and is skipped, so line r lands on grid row r and the items are the
// size minus one. value() fills the cells a short line lacks with empty text.
void TImpEtiqueta::AbrePelaEntrada(const QString &estoque, const QList<QStringList> &linhas)
{
    Caption = CaptionEntrada;
    limpaColunas({QStringLiteral("Codigo"), QStringLiteral("Descrição"), QStringLiteral("Lote"), QStringLiteral("Validade"),
                  QStringLiteral("Quantidade"), QStringLiteral("Tipo"), QStringLiteral("Chave")});
    // The shared stock dataset is left on the entry's stock; leFarmaceuticoEUsuario later reads
    // BARRAS from wherever it stands.
    if (m_dados) {
        Dataset &estoques = m_dados->Estoque();
        if (!estoques.active())
            estoques.open();
        estoques.locate(QStringLiteral("ESTOQUE"), estoque);
    }
    // With 451 lines there are 450 items and `cabem` is min(450, 399) = 399, so 51 are left out
    // and the warning below is given. An empty list gives -1 and the loop does not run.
    const int cabem = std::min<int>(linhas.size() - 1, Linhas - 1);
    for (int r = 1; r <= cabem; ++r)
        for (int c = 0; c < ColunaEtiqueta::Colunas; ++c)
            StringGrid1[r][c] = linhas[r].value(c);
    emit gradeMudou();
    if (linhas.size() - 1 > cabem)
        Prompter::current().warning(QStringLiteral("A entrada tem %1 itens e a tela de etiquetas comporta %2.\n"
                                                   "Foram trazidos os %2 primeiros; imprima os demais em seguida.")
                                        .arg(linhas.size() - 1)
                                        .arg(cabem));
}

void TImpEtiqueta::AbrePeloPacote(qint64 pacote, const QString &nome)
{
    Caption = CaptionPacote;
    limpaColunas({QStringLiteral("Codigo"), QStringLiteral("Descrição"), QStringLiteral("Lote"), QStringLiteral("Validade"),
                  QStringLiteral("Quantidade")});
    // The whole row is replaced, so the literal has to hold all eight cells, with the quantity "1"
    // in the sixth. A shorter list would make later indexing run past its end.
    StringGrid1[1] = QStringList{QStringLiteral("1"), QString::number(pacote), nome, {}, {}, QStringLiteral("1"), {}, {}};
    emit gradeMudou();
}

// Loads the sizes that go with the choice over whatever was typed: ticked gives height 230 and top
// margin 25, cleared gives 155 and 30. The left margin stays.
void TImpEtiqueta::CheckBox1Click(bool marcado)
{
    TresColunas = marcado;
    Altura = marcado ? QStringLiteral("230") : QStringLiteral("155");
    MargemTopo = marcado ? QStringLiteral("25") : QStringLiteral("30");
}

// In a stock entry a click on "Descrição", column 2, answers 5, the quantity; so does one on
// "Chave". In the other modes the clicked column comes back unchanged.
int TImpEtiqueta::ColunaDoClique(int coluna) const
{
    if (Caption == CaptionEntrada && (coluna < ColunaEtiqueta::Quantidade || coluna == ColunaEtiqueta::Chave))
        return ColunaEtiqueta::Quantidade;
    return coluna;
}

QString TImpEtiqueta::TipoConsulta() const
{
    return Caption == CaptionPacote ? QStringLiteral("Kits") : QStringLiteral("MatMed");
}

// Reads the chosen item's name and fills the row. A failed check leaves the grid alone and emits
// nothing: a row outside 1 to 399 (row 0 holds the titles), a null key, a key that is not a whole
// number, no connection, or a code not found.
void TImpEtiqueta::ConsultaEscolhida(int linha, const QVariant &chave)
{
    if (linha < 1 || linha >= Linhas || !chave.isValid() || chave.isNull())
        return;
    bool ok = false;
    const qint64 codigo = chave.toLongLong(&ok);
    if (!ok || !ContextoSistema::existe() || !ContextoSistema::atual().sgbd)
        return;
    // A read of its own, ended (rolled back) with the scope.
    Transaction tr(ContextoSistema::atual().sgbd->Fatura());
    Query q(tr);
    // The lookup kind tells the table: a kit's name comes from PACOTE1, a product's from MATMED.
    // Kits also get the quantity 1 below; for a product that cell keeps what it had.
    const bool pacote = TipoConsulta() == u"Kits";
    q.setSql(pacote ? QStringLiteral("SELECT NOME FROM PACOTE1 WHERE PACOTE = :C")
                    : QStringLiteral("SELECT A_NOME FROM MATMED WHERE CODIGOMM = :C"));
    q.setParam(QStringLiteral("C"), codigo);
    q.open();
    if (q.eof())
        return;
    StringGrid1[linha][ColunaEtiqueta::Codigo] = QString::number(codigo);
    StringGrid1[linha][ColunaEtiqueta::Descricao] = q.field(0).asString();
    if (pacote)
        StringGrid1[linha][ColunaEtiqueta::Quantidade] = QStringLiteral("1");
    q.close();
    emit gradeMudou();
}

// Empty quantities are passed over, so blank rows stay blank and just the rows with a quantity get
// "0".
void TImpEtiqueta::ZerarQuantidadesClick()
{
    for (int r = 1; r < StringGrid1.size(); ++r)
        if (!StringGrid1[r][ColunaEtiqueta::Quantidade].isEmpty())
            StringGrid1[r][ColunaEtiqueta::Quantidade] = QStringLiteral("0");
    emit gradeMudou();
}

void TImpEtiqueta::BotaoDicaClick()
{
    Prompter::current().information(
        QStringLiteral("A impressora de etiqueta quirsel é configurada de acordo com o arquivo user.ini\n"
                       "a chave de configuração se chama [impressao] e o parametro é portprint\n"
                       "A definição padrão por omissão do parametro é LPT2."));
}

void TImpEtiqueta::PageControl1Change()
{
    ConfigEtiqueta.close();
    ConfigEtiqueta.open();
}

// Settles the layout by precedence: the cleared "3 Colunas" box, then user.ini modeloZD230, then
// the four parameters in table order, then EtiquetaPadrao2, and Continua when nothing is set. With
// both ZebraGT420 and Etiqueta3colunas11cm at "S", ZebraGT420 wins.
LayoutTresColunas TImpEtiqueta::LayoutEscolhido()
{
    using L = LayoutTresColunas;
    if (!TresColunas)
        return L::DuasColunas;
    // This key belongs to user.ini, while BitBtn6Click tests a company parameter of the same name:
    // the two can differ.
    const QString zd230 = iniUsuario(QStringLiteral("etiqueta"), QStringLiteral("modeloZD230"));
    if (zd230 == u"S")
        return L::ZD230S;
    if (zd230 == u"T")
        return L::ZD230T;
    struct Opcao {
        const char *parametro;
        L layout;
    };
    static const Opcao comDica[] = {{"ZebraGT420", L::ZebraGT420},
                                    {"Etiqueta3colunasGT800", L::GT800},
                                    {"Etiqueta3colunas11cm", L::Onze},
                                    {"Etiqueta3colunas10.3cm", L::DezTres}};
    for (const Opcao &o : comDica) {
        const QString nome = QString::fromLatin1(o.parametro);
        if (parametro(nome) == u"S") {
            HintBitBtn2 = QStringLiteral("Parametro: %1 ativo").arg(nome);
            emit hintsMudaram();
            return o.layout;
        }
    }
    return m_etiquetaPadrao2 == u"S" ? L::Padrao2 : L::Continua;
}

// Gives the EPL2 line with the label width. With LarguraZebra empty it is q696; otherwise
// LarguraEtiqZebra decides: "640" gives q640, "0" or a negative number keeps `anterior`, and a
// text that is not a number shows an error and keeps it too.
QString TImpEtiqueta::linhaLargura(const QString &anterior) const
{
    if (parametro(QStringLiteral("LarguraZebra")).isEmpty())
        return QStringLiteral("q696");
    const QString largura = parametro(QStringLiteral("LarguraEtiqZebra"));
    bool ok = false;
    const int n = largura.trimmed().toInt(&ok);
    if (!ok) {
        Prompter::current().message(Prompter::Kind::Error, QStringLiteral("Erro na configuração do parametro Largurazebra"),
                                    Prompter::Ok, QStringLiteral("Erro em parametro"));
        return anterior;
    }
    return n > 0 ? u'q' + largura : anterior;
}

// Sends the jobs, one after another, to the port named under `chave` in user.ini [impressao]. The
// name goes through confere before the port is opened.
void TImpEtiqueta::escreve(const QString &chave, const QList<QStringList> &trabalhos, const QString &padrao)
{
    const QString porta = PortaImpressora::confere(iniUsuario(QStringLiteral("impressao"), chave, padrao), chave);
    // The jobs go out in one opening of the port: a file port opened again for each job kept
    // only the last one, and a device or a queue receives the same bytes either way.
    PortaImpressora p(porta);
    p.abre();
    for (const QStringList &linhas : trabalhos)
        for (const QString &l : linhas)
            p.linha(l);
    p.fecha();
}

// Writes the whole list as a single job. No default port is given here, unlike the ZPL buttons,
// which pass LPT2.
void TImpEtiqueta::BitBtn2Click()
{
    const ListaEtiquetas lista = ListaEtiquetas::monta(StringGrid1, true, CodigoProduto::CincoDigitosOuTexto);
    AjustesTresColunas a;
    a.layout = LayoutEscolhido();
    // The top margin box is converted for this layout alone, so its text is not read here for the
    // others.
    if (a.layout == LayoutTresColunas::Onze)
        a.margemTopo = inteiroDaCelula(MargemTopo);
    const IniFile ini(QDir(PastaDoPrograma()).filePath(QStringLiteral("user.ini")));
    a.primeiraLinha = ini.readInteger(QStringLiteral("etiqueta"), QStringLiteral("primeiralinha"), 0);
    // Passed as a function so that the width parameters are read, and an error in them shown, when
    // the program asks for the line and not before.
    a.linhaLargura = [this](const QString &anterior) { return linhaLargura(anterior); };
    leFarmaceuticoEUsuario(a.farmaceutico, a.mostraFarmaceutico, a.usuario);
    escreve(QStringLiteral("portprint"), {ProgramaTresColunas(lista, a)});
}

// The pharmacist's text is assigned in all cases. The flag and the user name keep the caller's
// values when the data module, the row or the field is missing.
void TImpEtiqueta::leFarmaceuticoEUsuario(QString &farmaceutico, bool &mostraFarmaceutico, QString &usuario)
{
    farmaceutico = parametro(QStringLiteral("CRFNOMEFARMACEUTICO"));
    if (!m_dados)
        return;
    Dataset &estoques = m_dados->Estoque();
    // An open stock dataset is read where it stands, since AbrePelaEntrada may have moved it to
    // the entry's stock. It is placed on the current stock just when it has to be opened here.
    if (!estoques.active()) {
        estoques.open();
        if (ContextoSistema::existe())
            estoques.locate(QStringLiteral("ESTOQUE"), ContextoSistema::atual().EstoqueAtual);
    }
    if (Field *barras = estoques.findField("BARRAS"); barras && !estoques.eof())
        mostraFarmaceutico = barras->asString() != u"N";
    Dataset &vendedor = m_dados->Vendedor();
    // The user dataset is not opened here: while it is closed, `usuario` keeps its value.
    if (Field *nome = vendedor.active() ? vendedor.findField("A_NOME") : nullptr)
        usuario = nome->asString();
}

// ProgramaQuatroColunas answers a list of separate jobs; when it is empty the port is not opened
// at all.
void TImpEtiqueta::BitBtn1Click()
{
    const ListaEtiquetas lista = ListaEtiquetas::monta(StringGrid1, false, CodigoProduto::CincoDigitos);
    const int margem = inteiroDaCelula(MgEsq4Via);
    const QList<QStringList> trabalhos = ProgramaQuatroColunas(lista, margem);
    if (!trabalhos.isEmpty())
        escreve(QStringLiteral("portprint"), trabalhos);
}

AjustesZPL TImpEtiqueta::ajustesZPL()
{
    AjustesZPL a;
    a.altura = Altura;
    a.margemEsquerda = MargemEsquerda;
    a.margemTopo = MargemTopo;
    leFarmaceuticoEUsuario(a.farmaceutico, a.mostraFarmaceutico, a.usuario);
    // Which installations print the operator instead of the pharmacist is data of
    // config.ini [etiqueta], as the other installation options are.
    a.operadorNaEtiqueta = cnpjEntre(QStringLiteral("cnpjoperadornaetiqueta"));
    a.duasPorFormato = parametro(QStringLiteral("Etiq3ColunaUsa2Col")) == u"S";
    return a;
}

// With "3 Colunas" cleared the grid itself goes to the program and no label list is built.
// Otherwise each name in the list gets its code in front.
void TImpEtiqueta::BitBtn3Click()
{
    const AjustesZPL a = ajustesZPL();
    if (!TresColunas) {
        escreve(QStringLiteral("portprint"), {ProgramaZPLDuasColunas(StringGrid1, a)}, QStringLiteral("LPT2"));
        return;
    }
    ListaEtiquetas lista = ListaEtiquetas::monta(StringGrid1, true, CodigoProduto::CincoDigitos);
    // lista.linha[k] leads from label k back to its grid row, where the code stands as typed. Code
    // 12 and name GAZE give 12-GAZE. The joined text is cut to 50 characters, so a long name loses
    // its end and the code stays.
    for (int k = 0; k < lista.total; ++k)
        lista.nome[k] = (celula(StringGrid1, lista.linha[k], ColunaEtiqueta::Codigo).trimmed() + u'-' + lista.nome[k]).left(50);
    escreve(QStringLiteral("portprint"), {ProgramaZPL(lista, a)}, QStringLiteral("LPT2"));
}

void TImpEtiqueta::BitBtn4Click()
{
    const ListaEtiquetas lista = ListaEtiquetas::monta(StringGrid1, true, CodigoProduto::SeisDigitosOuCerquilha);
    escreve(QStringLiteral("portprint2"), {ProgramaZPLSegundaPorta(lista, MgEsq4Via, ajustesZPL())}, QStringLiteral("LPT2"));
}

// Reads on the shared transaction; the first row found gives the number.
QString TImpEtiqueta::numeroDoProduto(const QString &sequencia)
{
    Query q(m_trZelva);
    q.setSql(QStringLiteral("SELECT NUMERO FROM ENTRA2 WHERE SEQUENCIA = :SEQUENCIA"));
    q.setParam(QStringLiteral("SEQUENCIA"), sequencia);
    q.open();
    return q.eof() ? QString() : q.field(0).asString();
}

// The company parameter picks the printer language, and the lists differ with it: the EPL2 one is
// built with CincoDigitosOuTexto and names as monta gives them, the ZPL one with CincoDigitos and
// names cut to 20 characters.
void TImpEtiqueta::BitBtn6Click()
{
    const AjustesZPL a = ajustesZPL();
    if (parametro(QStringLiteral("modeloZD230")) == u"S") {
        const ListaEtiquetas lista = ListaEtiquetas::monta(StringGrid1, true, CodigoProduto::CincoDigitosOuTexto);
        escreve(QStringLiteral("portprint2"), {ProgramaZD230EPL2(lista, a)}, QStringLiteral("LPT2"));
        return;
    }
    ListaEtiquetas lista = ListaEtiquetas::monta(StringGrid1, true, CodigoProduto::CincoDigitos);
    for (QString &nome : lista.nome)
        nome = nome.left(20);
    const QStringList linhas = ProgramaZD230(lista, a, [this](const QString &s) { return numeroDoProduto(s); });
    escreve(QStringLiteral("portprint2"), {linhas}, QStringLiteral("LPT2"));
}

// Reopens the settings so that the values now saved are read, then takes the QUIRSEL row or,
// failing that, the first one. An empty table gives back the struct's own defaults.
AjustesTSPL TImpEtiqueta::ajustesQuirsel()
{
    ConfigEtiqueta.close();
    ConfigEtiqueta.open();
    AjustesTSPL a;
    if (ConfigEtiqueta.eof())
        return a;
    if (!ConfigEtiqueta.locate(QStringLiteral("MODELO"), QStringLiteral("QUIRSEL")))
        ConfigEtiqueta.first();
    // A null column counts as 0; for the width or the height this makes BotaoQuirselClick refuse
    // the job.
    auto inteiro = [this](const char *coluna) {
        const Field &f = ConfigEtiqueta.fieldByName(QString::fromLatin1(coluna));
        return f.isNull() ? 0 : f.asInteger();
    };
    a.largura = inteiro("LARGURA");
    a.altura = inteiro("ALTURA");
    a.gap = inteiro("GAP");
    a.direcao = inteiro("DIRECTION");
    a.referencia = inteiro("REFERENCE");
    return a;
}

// Sends one PRINT 1 per row of three: seven labels start rows at 0, 3 and 6 and take three
// commands. The port name and the label size are checked before the port opens, and an empty list
// returns before either check.
void TImpEtiqueta::BotaoQuirselClick()
{
    const ListaEtiquetas lista = ListaEtiquetas::monta(StringGrid1, true, CodigoProduto::CincoDigitosOuTexto);
    if (lista.total <= 0)
        return;
    const QString chave = QStringLiteral("portprint");
    const QString porta = PortaImpressora::confere(iniUsuario(QStringLiteral("impressao"), chave, QStringLiteral("LPT2")), chave);
    // A label of no size is not a label: the printer would take the job and print nothing useful.
    const AjustesTSPL ajustes = ajustesQuirsel();
    if (ajustes.largura <= 0 || ajustes.altura <= 0)
        recusa(Prompter::Kind::Warning, QStringLiteral("A impressora QUIRSEL não está configurada.\rInforme a largura e "
                                                       "a altura da etiqueta na aba \"Configuração\"."));
    // One opening of the port for every row, as the other buttons: a file port opened again for
    // each row kept only the last one.
    PortaImpressora p(porta);
    p.abre();
    for (int i = 0; i < lista.total; i += 3) {
        for (const QString &l : ProgramaQuirsel(lista, i, ajustesQuirsel()))
            p.linha(l);
        // The printer takes the print command only once it has laid the page out.
        Espera(100);
        p.linha(QStringLiteral("PRINT 1"));
    }
    p.fecha();
}

// prepare() has to run while the sheet's rows are still in ETIQUETA, so the caller empties the
// table afterwards. With no SaidaRelatorio set the document is built and dropped.
void TImpEtiqueta::imprimeFolha()
{
    ReportDocument folha = m_relatorio->prepare();
    if (SaidaRelatorio)
        SaidaRelatorio(std::move(folha), EnviaDireto);
}

// Prints through a table, three labels at a time: rows are posted, the sheet is prepared from
// them, and the table is emptied for the next three. Seven labels give sheets of 3, 3 and 1. The
// report object is created at the first use and kept.
void TImpEtiqueta::BitBtn5Click()
{
    ListaEtiquetas lista = ListaEtiquetas::monta(StringGrid1, true, CodigoProduto::CincoDigitos);
    if (!m_relatorio)
        m_relatorio = std::make_unique<TRelatorioEtiqueta2>(m_trZelva);
    // ETIQUETA is the connection's own table: emptying it touches no other workstation's labels.
    // Its rows are read by the sheet through this same transaction, so the emptying needs no
    // commit of its own to be seen.
    auto esvazia = [this] {
        const QString sql = QStringLiteral("DELETE FROM ETIQUETA");
        if (m_dados) {
            m_dados->ExecutaSQL(sql, &m_trZelva.database());
        } else {
            Query q(m_trZelva);
            q.setSql(sql);
            q.exec();
        }
    };
    // Rows left by an earlier print, such as its last incomplete sheet, must go first or they
    // would join the first sheet of this one.
    esvazia();
    Etiqueta.close();
    Etiqueta.open();
    int guardadas = 0;
    try {
        for (int k = 0; k < lista.total; ++k) {
            Etiqueta.append();
            // The index runs on from sheet to sheet, from 1 to lista.total, and does not restart
            // after a sheet.
            Etiqueta.fieldByName("INDICE").setAsInteger(k + 1);
            Etiqueta.fieldByName("CODIGO").setAsString(lista.codigo[k]);
            // The name is cut first, then the whole: a five-character code makes 5 + 3 + 30 = 38
            // and fits, while one of eight makes 41 and the last character of the name is lost.
            Etiqueta.fieldByName("PRODUTO")
                .setAsString((lista.codigo[k] + QStringLiteral(" - ") + lista.nome[k].left(30)).left(40));
            Etiqueta.fieldByName("LOTE").setAsString((QStringLiteral("Lote: ") + lista.lote[k]).left(40));
            // Kit labels carry no expiry: the date is left empty rather than stopping the print.
            Etiqueta.fieldByName("VALIDADE").setAsDate(Convert::toDate(lista.validade[k]));
            Etiqueta.post();
            if (++guardadas == 3) {
                imprimeFolha();
                esvazia();
                guardadas = 0;
            }
        }
        if (guardadas > 0)
            imprimeFolha();
    } catch (...) {
        // A row still being filled is abandoned before the dataset closes, and the error then goes
        // on to the caller. Rows already posted are not deleted here; the next print starts by
        // emptying the table.
        if (Etiqueta.state() != Dataset::State::Browse)
            Etiqueta.cancel();
        Etiqueta.close();
        throw;
    }
    Etiqueta.close();
}

// Needs a system context whose connection is already set, as both are used here without a test.
TImpEtiqueta::TImpEtiqueta(QObject *parent)
    : TImpEtiqueta(ContextoSistema::atual().sgbd->TransZelva(), ContextoSistema::atual().dados, parent)
{
}
